# The parser core: plain C++ that includes no R header, so that the core's
# own tests, the fuzzer and the package all build it from this one list.
CORE_SOURCES = core/utf8.cpp core/name_index.cpp core/spec.cpp core/tokenizer.cpp \
  core/result_store.cpp core/parser.cpp core/usage_line.cpp \
  core/completion.cpp core/completion_tables.cpp core/completion_bash.cpp \
  core/completion_zsh.cpp core/completion_fish.cpp \
  core/suggest.cpp core/values.cpp core/model.cpp core/checks.cpp \
  core/text_width.cpp core/help_page.cpp core/deprecation.cpp \
  core/doc_page.cpp core/entry_form.cpp core/command_tree.cpp

