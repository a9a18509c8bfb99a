# Records the SHA-256 of each compiled help file in a header, so that the
# program can check a file before the CHM library reads it.
#   cmake -DHELP_FILES=<pallix.chm>|<pallix.en.chm> -DOUTPUT=<header> -P HelpChecksum.cmake
string(REPLACE "|" ";" files "${HELP_FILES}")
set(entries "")
foreach(file IN LISTS files)
    file(SHA256 "${file}" checksum)
    get_filename_component(name "${file}" NAME)
    string(APPEND entries "    {\"${name}\", \"${checksum}\"},\n")
endforeach()
set(text "#pragma once\n\n// Written at build time: the SHA-256 of each help file built with the program.\nnamespace extras\n{\nstruct BuiltHelpFileEntry {\n    const char* name;\n    const char* sha256;\n};\ninline constexpr BuiltHelpFileEntry BuiltHelpFiles[] = {\n${entries}};\n}\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
