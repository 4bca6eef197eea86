# The Debian package of the desktop program, made by CPack from the install
# rules: `cpack -G DEB` in a build folder gives vorn_<version>_<arch>.deb.
# scripts/package.sh builds it in one go.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorn)
set(CPACK_PACKAGE_VENDOR "Vorn")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look at digital terrain as maps, wireframes and shaded scenes")
# The synopsis comes from the summary; Debian wants the long description in lines of at most 80
# characters, which CPack indents by one space.
set(CPACK_PACKAGE_DESCRIPTION "Vorn reads GeoTIFF, SRTM, ESRI ASCII grids, USGS DEM files, elevation charts,
Mars terrain models and raw height matrices, shows them as colour-coded
overhead maps, and draws the piece chosen on the map as a wireframe, a shaded
or stereo picture, or a flyby. Pictures are saved as 8-bit bitmaps or PNG
images at any size up to 8192 x 8192, flybys as animated GIFs or as H.264 (MP4)
and VP9 (WebM) videos. vorn-render makes the same pictures and flybys from the
command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Vorn maintainers <maintainers@vorn.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (FFmpeg's libavcodec and libavformat for the videos among them)
# are found by dpkg-shlibdeps; the window font is read from its file.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
