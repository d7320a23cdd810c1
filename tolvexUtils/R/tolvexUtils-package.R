#' @useDynLib tolvexUtils, .registration = TRUE, .fixes = "C_"
"_PACKAGE"
