# Unloading the namespace unloads the library too, so that R_unload_qorva
# stops and joins the worker pool; the library may already be gone when
# library.dynam.unload was called on it directly.
.onUnload <- function(libpath) {
  if ("qorva" %in% names(getLoadedDLLs())) library.dynam.unload("qorva", libpath)
}
