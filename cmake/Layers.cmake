# Each layer is a static library that may use only the layers below it. Linking every object
# of a layer into a program of its own makes a reference upwards fail to link, which a
# program that pulls in every layer at once would hide.
function(tarnik_check_layer target)
    set(check ${target}_layer_check)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${check}.cpp CONTENT "int main() { }\n")
    add_executable(${check} ${CMAKE_CURRENT_BINARY_DIR}/${check}.cpp)
    target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()

# A layer's headers are included as "folder/header.h", the folder as in the source tree, through
# forwarding headers in an include folder of the layer's own. A layer so sees the headers of
# the layers it links and no others: an include upwards fails to compile.
function(tarnik_public_headers target)
    set(include ${CMAKE_BINARY_DIR}/include/${target})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.h$")
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                OUTPUT_VARIABLE header)
            cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE relative)
            file(CONFIGURE OUTPUT ${include}/${relative} CONTENT "#include \"${header}\"\n" @ONLY)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${include})
endfunction()

# A layer: a static library of its folder's sources with its own headers, checked as above.
function(tarnik_add_layer target)
    qt_add_library(${target} STATIC ${ARGN})
    target_link_libraries(${target} PRIVATE tarnik_options)
    tarnik_public_headers(${target})
    tarnik_check_layer(${target})
endfunction()
