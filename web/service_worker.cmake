# cmake -DFOLDER=build-web -P service_worker.cmake: writes FOLDER/service_worker.js,
# which names its cache by a hash of the page's files and holds each file's own hash
# (the first 64 bits of its SHA-256: plenty to tell the files of two builds apart).
include(${CMAKE_CURRENT_LIST_DIR}/page_files.cmake)
set(FILE_HASHES "")
set(ALL_HASHES "")
foreach(file ${PAGE_FILES})
  file(SHA256 ${FOLDER}/${file} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  string(APPEND FILE_HASHES "  ['${file}', '${hash}'],\n")
  string(APPEND ALL_HASHES "${file} ${hash}\n")
endforeach()
string(SHA256 BUILD_HASH "${ALL_HASHES}")
string(SUBSTRING ${BUILD_HASH} 0 16 BUILD_HASH)
configure_file(${CMAKE_CURRENT_LIST_DIR}/service_worker.js.in ${FOLDER}/service_worker.js @ONLY)
