# Records the SHA-256 of the compiled help file in a header, so that the
# program can check the file before the CHM library reads it.
#   cmake -DHELP_FILE=<pallix.chm> -DOUTPUT=<header> -P HelpChecksum.cmake
file(SHA256 "${HELP_FILE}" checksum)
set(text "#pragma once\n\n// Written at build time: the SHA-256 of the help file built with the program.\nnamespace extras\n{\ninline constexpr char BuiltHelpFileSha256[] = \"${checksum}\";\n}\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
