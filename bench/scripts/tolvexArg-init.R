library(tolvexArg)

arg_init(required = "files:+ --out|-o:1", optional = "-v|--verbose",
         usage = "Usage: tool [-v] --out FILE FILE...")

cat(sprintf("verbose=%s out=%s files=%s\n", arg_present("-v"), arg_get("--out"),
            paste(arg_values("files"), collapse = ",")))
