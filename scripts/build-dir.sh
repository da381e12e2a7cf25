# Sourced by build.sh and test.sh: the build folder, $BUILD_DIR or by the sanitizer chosen.
if [ -n "${SANITIZE:-}" ]; then
  build_dir=${BUILD_DIR:-build-$SANITIZE}
else
  build_dir=${BUILD_DIR:-build}
fi
