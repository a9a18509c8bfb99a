# The Debian package: `cmake --build --preset default --target package` (or
# `make package`) writes tintnote_<version>_<arch>.deb into the build folder.
# It holds what `cmake --install` installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintnote)
set(CPACK_PACKAGE_VENDOR "Vestrel Soft")
set(CPACK_PACKAGE_CONTACT "Vestrel Soft <tintnote@vestrel.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coloured comments for RAR archives")
set(CPACK_PACKAGE_DESCRIPTION
    "Tintnote writes coloured text comments for RAR archives. You type a comment, colour\n"
    "parts of it from seven bright colours, and the program turns it into the text with\n"
    "ANSI colour sequences that the archiver shows as the archive's comment, then starts\n"
    "the console RAR archiver (rar, not in Debian main) to attach it. Comments are saved\n"
    "as .mcw comment files. The interface is in Russian.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # tintnote_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TINTNOTE_HOMEPAGE})
# Libraries from dpkg-shlibdeps; the archiver is an outside program the user
# installs from its maker, and Qt's own dialogs speak Russian with its
# translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "rar")

include(CPack)
