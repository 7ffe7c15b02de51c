# corvane_add_gtest(NAME <target> SOURCES <files...> LIBS <libs...>)
# One GoogleTest program per test folder; every test is registered with CTest.
# The shared main() creates a QCoreApplication so queued calls and timers work.
function(corvane_add_gtest)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/gtest_qt_main.cpp)
    target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest Qt6::Core)
    target_compile_definitions(${ARG_NAME} PRIVATE
        CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        CORVANE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    # A parameterised case is listed by the name its suite's name generator gives it
    # (tests/support/param_names.h), not by its printed value: printed values can hold
    # object bytes and heap addresses, which would rename the test on every build.
    gtest_discover_tests(${ARG_NAME}
        NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endfunction()
