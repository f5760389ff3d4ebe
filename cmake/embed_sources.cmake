# Writes OUTPUT: a C++ file holding every shipped source definition (FILES, a
# ;-list) as text, so the program always has them, wherever it runs from.
set(body "// Generated from data/sources/*.yaml by cmake/embed_sources.cmake.\n")
string(APPEND body "#include \"sources/shipped_sources.h\"\n\nnamespace orvanix {\n\nnamespace {\n\n")
string(APPEND body "const ShippedFile kFiles[] = {\n")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(READ ${file} text)
  string(APPEND body "    {\"${name}\", R\"orvanix_source(${text})orvanix_source\"},\n")
endforeach()
string(APPEND body "};\n\n}  // namespace\n\n")
string(APPEND body "std::span<const ShippedFile> shippedSourceFiles() {\n    return kFiles;\n}\n\n}  // namespace orvanix\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
