# The library's sources and the flags that fix its numerics: one description
# for the R build (src/Makevars includes this file) and for the CMake build of
# the native code (CMakeLists.txt reads it). Paths are relative to src/.
#
# Each list stays on one line, as "NAME = value": CMake and the scripts read
# the values with a line match, and a continued line would be cut short.
QRV_CORE_SOURCES = core/status.cpp core/pool.cpp core/build_info.cpp core/stress.cpp core/ducc0_threading.cpp
QRV_ENGINE_SOURCES = engine/arrays.cpp engine/layout.cpp engine/transforms.cpp engine/hermitian.cpp engine/good_size.cpp engine/ducc0_mav.cpp
# Instantiates ducc0's transforms; built at -O3, which is markedly faster there.
QRV_ENGINE_O3_SOURCES = engine/ducc0_fft.cpp
QRV_R_SOURCES = r/prepare.cpp r/fft_call.cpp r/r2r_call.cpp r/diagnostics.cpp r/api.cpp r/unload.cpp
# The routine registration, in C so that its tables are constant-initialised.
QRV_R_C_SOURCES = r/init.c

# No fused multiply-add anywhere: results must not depend on contraction.
QRV_NUMERICS_FLAGS = -ffp-contract=off
# Added after the build's own optimisation flags for QRV_ENGINE_O3_SOURCES.
QRV_O3_FLAGS = -O3
# ducc0 runs its parallel loops on the pool that the library supplies.
QRV_DUCC0_DEFINES = -DDUCC0_CUSTOM_LOWLEVEL_THREADING
