# The Debian package: `cmake --build --preset default --target package` (or
# `make package`) writes tintnote_<version>_<arch>.deb into the build folder.
# It holds what `cmake --install` installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintnote)
set(CPACK_PACKAGE_VENDOR "Vestrel Soft")
set(CPACK_PACKAGE_CONTACT "Vestrel Soft <tintnote@vestrel.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coloured comments for ZIP and RAR archives")
set(CPACK_PACKAGE_DESCRIPTION
    "Tintnote writes coloured text comments for ZIP and RAR archives. You type a comment,\n"
    "colour parts of it from seven bright colours, and the program turns it into the text\n"
    "with ANSI colour sequences that the archiver shows as the archive's comment, then\n"
    "attaches it: to a ZIP archive by itself, to a RAR archive through the command-line\n"
    "RAR archiver (rar, not in Debian main). No archiver is needed for ZIP archives or\n"
    "for reading RAR 5 comments. It also reads an archive's comment back with its\n"
    "colours, imports and exports ANSI text, and attaches one comment to many archives\n"
    "from the command line. Comments are saved as .mcw comment files. The interface\n"
    "speaks Russian and English.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # tintnote_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The program has no web page of its own unless its publisher names one.
if(TINTNOTE_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TINTNOTE_HOMEPAGE})
endif()
# Libraries from dpkg-shlibdeps; the archiver is an outside program the user
# installs from its developer, and Qt's own dialogs speak the interface's
# language with its translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "rar")

include(CPack)
