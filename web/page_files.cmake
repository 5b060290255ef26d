# The files of build-web/ that the page needs, all that a host serves (the service
# worker keeps them for use without the network): those it starts with, and the guide,
# the manifest and the icons, without which it still starts.
set(PAGE_MODULES page.js monitor.js keys.js desktop.js folder.js download.js prints.js paper.js end.js
    settings.js offline.js reader.js typing.js
    touch_keys.js)
set(PAGE_ICON_SIZES 32 48 128 256)
set(PAGE_START_FILES index.html page.css ${PAGE_MODULES} key_bits.js zylk3.js zylk3.wasm)
set(PAGE_FILES ${PAGE_START_FILES} ZYLK3.html zylk3.webmanifest)
foreach(size ${PAGE_ICON_SIZES})
  list(APPEND PAGE_FILES icons/zylk3-${size}.png)
endforeach()
