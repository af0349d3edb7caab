# Each layer is a static library that may use only the layers below it. Linking every object
# of a layer into a program of its own makes a reference upwards fail to link, which a
# program that pulls in every layer at once would hide.
function(tarnik_check_layer target)
    set(check ${target}_layer_check)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${check}.cpp CONTENT "int main() { }\n")
    add_executable(${check} ${CMAKE_CURRENT_BINARY_DIR}/${check}.cpp)
    target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()
