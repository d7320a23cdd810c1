#' @keywords internal
#' @useDynLib tolvexArg, .registration = TRUE, .fixes = "C_"
#' @import tolvexUtils
"_PACKAGE"
