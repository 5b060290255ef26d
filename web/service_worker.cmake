# cmake -DFOLDER=build-web -P service_worker.cmake: writes FOLDER/service_worker.js,
# which holds each file's own hash (the first 64 bits of its SHA-256: plenty to tell the
# files of two builds apart) and whether the page starts with it, and names its cache by
# a hash of them all and of the worker's own source: a change of the worker alone is a
# build of its own.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/page_files.cmake)
set(TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/service_worker.js.in)
file(SHA256 ${TEMPLATE} ALL_HASHES)
set(FILE_HASHES "")
foreach(file ${PAGE_FILES})
  file(SHA256 ${FOLDER}/${file} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  if(file IN_LIST PAGE_START_FILES)
    set(start true)
  else()
    set(start false)
  endif()
  string(APPEND FILE_HASHES "  ['${file}', '${hash}', ${start}],\n")
  string(APPEND ALL_HASHES "\n${file} ${hash}")
endforeach()
string(SHA256 BUILD_HASH "${ALL_HASHES}")
string(SUBSTRING ${BUILD_HASH} 0 16 BUILD_HASH)
configure_file(${TEMPLATE} ${FOLDER}/service_worker.js @ONLY)
