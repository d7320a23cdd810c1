# The same tool without library(): calls through `tolvexArg::` load the
# namespace but skip attaching it, which is a measurable share of the start.
tolvexArg::arg_init(required = "files:+ --out|-o:1", optional = "-v|--verbose",
                    usage = "Usage: tool [-v] --out FILE FILE...")

cat(sprintf("verbose=%s out=%s files=%s\n", tolvexArg::arg_present("-v"),
            tolvexArg::arg_get("--out"),
            paste(tolvexArg::arg_values("files"), collapse = ",")))
