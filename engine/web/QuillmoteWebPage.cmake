# quillmote_add_web_page(<target> <site folder> [SPRITES <folder>] [LOG <file name>])
#
# Makes the web build of a Quillmote program a static site in <site folder>: index.html, the page's script, the
# program as <target>.js and .wasm, its sprites preloaded (<target>.data) and the font as qm-font.ttf. Nothing on
# the page is fetched from anywhere else. LOG names the program's log file (Settings::logFile, by default
# quillmote.log), which the page copies to the browser's console.
include_guard(GLOBAL)

set(QUILLMOTE_WEB_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "The page's template and script")

function(quillmote_add_web_page target site)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "SPRITES;LOG" "")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "quillmote_add_web_page: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(QM_LOG_FILE quillmote.log)
    if(arg_LOG)
        set(QM_LOG_FILE ${arg_LOG})
    endif()
    set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site})
    if(arg_SPRITES)
        get_filename_component(sprites "${arg_SPRITES}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        get_filename_component(folder "${sprites}" NAME)
        target_link_options(${target} PRIVATE "SHELL:--preload-file ${sprites}@${folder}")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${sprites})
    endif()
    set(QM_PROGRAM ${target})
    configure_file(${QUILLMOTE_WEB_PAGE_DIR}/index.html.in ${site}/index.html @ONLY)
    set(commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QUILLMOTE_WEB_PAGE_DIR}/quillmote-page.js
                                                                ${site}/quillmote-page.js)
    get_property(font GLOBAL PROPERTY QUILLMOTE_FONT_FILE)
    if(font)
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${site}/qm-font.ttf)
    else()
        message(WARNING "Quillmote has no font file: the page of ${target} will draw in a fallback font")
    endif()
    add_custom_target(${target}_web_page ALL ${commands} COMMENT "Laying out the page of ${target}" VERBATIM)
    add_dependencies(${target} ${target}_web_page)
    # A change to the page's template configures again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILLMOTE_WEB_PAGE_DIR}/index.html.in)
endfunction()
