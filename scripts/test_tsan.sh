#!/usr/bin/env bash
# Builds the tests of the work done on several threads (the hand-overs, the frames of Entire
# Path and the map colours made ahead, the Live View worker and its bands, the strips of the
# raster reader, the rows of the matrix reader, the mesh built by a team, the picture and video
# exports, the pieces of a PNG file's image data) with ThreadSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev \
  libgif-dev libgdal-dev libavcodec-dev libavformat-dev libswscale-dev libgtest-dev libgmock-dev

threaded_tests=(in_order_work_test work_team_test flyby_threads_test flyby_frames_test overhead_map_threads_test
  live_view_test banded_trace_test raster_conversion_test scene_mesh_builder_test export_video_threads_test
  export_picture_test data_matrix_test png_file_test)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_TSAN=ON -DVORN_TESTS=ON -DVORN_QT=OFF \
  > /dev/null
cmake --build build/tsan -j"$(nproc)" --target "${threaded_tests[@]}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
for test in "${threaded_tests[@]}"; do
  "build/tsan/tests/$test"
done
