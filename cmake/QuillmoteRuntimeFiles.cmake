# quillmote_add_runtime_files(<target> [SPRITES <folder>])
#
# A Quillmote program reads its font and its sprites from its working directory. This lays them out beside the
# target's binary whenever the build runs: the font as qm-font.ttf, and the sprite folder, when given, under its own
# name (a relative folder counts from the current source directory).
include_guard(GLOBAL)

function(quillmote_add_runtime_files target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SPRITES" "")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "quillmote_add_runtime_files: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    get_property(font GLOBAL PROPERTY QUILLMOTE_FONT_FILE)
    if(NOT font)
        message(WARNING "Quillmote has no font file: ${target} will show no glyphs")
    endif()
    _quillmote_lay_out_runtime_files(${target}_runtime_files "$<TARGET_FILE_DIR:${target}>" "${arg_SPRITES}")
    # After the target, which may create the folder; the binary's folder is known only then.
    add_dependencies(${target}_runtime_files ${target})
endfunction()

# The copying itself, as the custom target <name> that is part of every build.
function(_quillmote_lay_out_runtime_files name destination sprites)
    set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${destination})
    get_property(font GLOBAL PROPERTY QUILLMOTE_FONT_FILE)
    if(font)
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${destination}/qm-font.ttf)
    endif()
    if(sprites)
        get_filename_component(sprites "${sprites}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        get_filename_component(folder "${sprites}" NAME)
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_directory ${sprites} ${destination}/${folder})
    endif()
    add_custom_target(${name} ALL ${commands} COMMENT "Laying out the font and the sprites for ${name}" VERBATIM)
endfunction()
