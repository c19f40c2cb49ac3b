# The fuzz targets and the program that writes their seed corpus, built
# against mirvak_core and mirvak_modelgen as the including project defines
# them: the fuzz project (fuzz/CMakeLists.txt) and the program's sanitizer
# build with -DMIRVAK_FUZZ=ON (the test command's).
foreach(target fuzz_opt_reader fuzz_project_file fuzz_project_roundtrip fuzz_texture_bitmap fuzz_obj_reader
               fuzz_dxf_reader fuzz_options_file)
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp)
  target_link_libraries(${target} PRIVATE mirvak_core)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endforeach()

add_executable(make_fuzz_seeds ${CMAKE_CURRENT_LIST_DIR}/make_fuzz_seeds.cpp)
target_link_libraries(make_fuzz_seeds PRIVATE mirvak_core mirvak_modelgen)
