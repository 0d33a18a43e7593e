# The library's sources, one list for the R build (src/Makevars) and for the
# CMake build of the native code (CMakeLists.txt). Paths are relative to src/.
QRV_CORE_SOURCES = core/status.cpp core/pool.cpp core/build_info.cpp core/stress.cpp core/ducc0_threading.cpp
QRV_ENGINE_SOURCES = engine/arrays.cpp engine/layout.cpp engine/transforms.cpp engine/hermitian.cpp engine/good_size.cpp engine/ducc0_mav.cpp
# Instantiates ducc0's transforms; built at -O3, which is markedly faster there.
QRV_ENGINE_O3_SOURCES = engine/ducc0_fft.cpp
QRV_R_SOURCES = r/prepare.cpp r/fft_call.cpp r/r2r_call.cpp r/diagnostics.cpp r/api.cpp r/unload.cpp
# The routine registration, in C so that its tables are constant-initialised.
QRV_R_C_SOURCES = r/init.c
