# The diagram palettes sit beside the executable in the program folder.
set(ZERV_PALETTE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/palettes/zerv.palette.json
    ${CMAKE_CURRENT_LIST_DIR}/palettes/zerv2.palette.json)
set(ZERV_PALETTE_OUTPUTS)
foreach(palette ${ZERV_PALETTE_SOURCES})
    get_filename_component(name ${palette} NAME)
    add_custom_command(OUTPUT ${ZERV_PROGRAM_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ZERV_PROGRAM_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${palette} ${ZERV_PROGRAM_DIR}/${name}
        DEPENDS ${palette}
        COMMENT "Copying the palette ${name}")
    list(APPEND ZERV_PALETTE_OUTPUTS ${ZERV_PROGRAM_DIR}/${name})
endforeach()
add_custom_target(install_palettes ALL DEPENDS ${ZERV_PALETTE_OUTPUTS})

foreach(target zerv test_platform)
    if(TARGET ${target})
        add_dependencies(${target} install_palettes)
    endif()
endforeach()
