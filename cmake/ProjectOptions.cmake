# Language level, warnings and Qt hygiene for every target of ours.
add_library(tarnik_options INTERFACE)
target_compile_features(tarnik_options INTERFACE cxx_std_20)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(tarnik_options INTERFACE
        -Wall -Wextra -Wpedantic
        -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
        # A switch over an enumeration that misses a value is an error in every build.
        -Werror=switch)
elseif(MSVC)
    target_compile_options(tarnik_options INTERFACE /W4 /permissive- /utf-8)
endif()

if(MINGW)
    # Self-contained executables: the C++ runtime and threads linked in, as a static Qt is.
    target_link_options(tarnik_options INTERFACE -static)
endif()

target_compile_definitions(tarnik_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# AddressSanitizer and UndefinedBehaviorSanitizer for our code; any fault stops the run.
option(TARNIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TARNIK_SANITIZE)
    set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(tarnik_options INTERFACE -O1)
    target_compile_options(tarnik_options INTERFACE ${_sanitizers})
    target_compile_definitions(tarnik_options INTERFACE _GLIBCXX_ASSERTIONS)
    target_link_options(tarnik_options INTERFACE ${_sanitizers})
endif()
