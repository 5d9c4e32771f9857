# Makes one self-contained map page: the viewer extracts the page alone as "_map.html" beside its
# button images, so Leaflet and the page's own style and script are written into it.
# Inputs: IN (page source), OUT, PAGE_DIR (map/page).
file(READ "${IN}" page)
foreach(pair
        "LEAFLET_CSS=vendor/leaflet/leaflet.css" "MAP_CSS=map.css"
        "LEAFLET_JS=vendor/leaflet/leaflet.js" "MAP_JS=map.js" "MAP_TWO_JS=map_two.js")
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 name)
    list(GET parts 1 file)
    string(FIND "${page}" "/*@${name}@*/" at)
    if(at GREATER_EQUAL 0)
        file(READ "${PAGE_DIR}/${file}" content)
        string(FIND "${content}" "</script" closing)
        if(closing GREATER_EQUAL 0)
            message(FATAL_ERROR "${file} contains </script and cannot be inlined")
        endif()
        string(REPLACE "/*@${name}@*/" "${content}" page "${page}")
    endif()
endforeach()
file(WRITE "${OUT}.tmp" "${page}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
