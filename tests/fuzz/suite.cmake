# The fuzz target's seed corpus, run once as a regression test with the normal
# compiler. The fuzzing itself (clang, libFuzzer) is tests/fuzz/run.
add_executable(fuzz_saved_variables_corpus
  "${CMAKE_CURRENT_LIST_DIR}/fuzz_saved_variables.cpp" "${CMAKE_CURRENT_LIST_DIR}/corpus_driver.cpp")
target_link_libraries(fuzz_saved_variables_corpus PRIVATE zestwick_core)
zestwick_warnings(fuzz_saved_variables_corpus)
add_test(NAME fuzz.saved_variables.corpus
         COMMAND fuzz_saved_variables_corpus "${CMAKE_CURRENT_LIST_DIR}/corpus/saved_variables")
set_tests_properties(fuzz.saved_variables.corpus PROPERTIES TIMEOUT 120)

add_executable(fuzz_data_only_reader_corpus
  "${CMAKE_CURRENT_LIST_DIR}/fuzz_data_only_reader.cpp" "${CMAKE_CURRENT_LIST_DIR}/corpus_driver.cpp")
target_link_libraries(fuzz_data_only_reader_corpus PRIVATE zestwick_core)
zestwick_warnings(fuzz_data_only_reader_corpus)
add_test(NAME fuzz.data_only_reader.corpus
         COMMAND fuzz_data_only_reader_corpus "${CMAKE_CURRENT_LIST_DIR}/corpus/data_only_reader"
                 "${CMAKE_CURRENT_LIST_DIR}/corpus/saved_variables" "${CMAKE_CURRENT_LIST_DIR}/../../tools/demo/_forever_/WTF")
set_tests_properties(fuzz.data_only_reader.corpus PROPERTIES TIMEOUT 300)
