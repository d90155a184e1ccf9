# The page host's tests reach its library and their raw HTTP client.
target_sources(test_page_host PRIVATE "${CMAKE_CURRENT_LIST_DIR}/raw_http_client.cpp")
target_link_libraries(test_page_host PRIVATE zestwick_page_host)
