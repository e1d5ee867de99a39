include(GoogleTest)

# One engine library per source folder (no Qt), plus a window library
# where the folder has windows. Sources are picked up by file pattern so
# that new files need no edit here: engine code lives in the folder itself
# and its sub-folders except "qt/", window code lives under "qt/".
function(trevona_engine_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/qt/")
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# SUBDIR names the window sources' folder inside dir ("qt" unless given).
function(trevona_window_library name dir)
  cmake_parse_arguments(ARG "" "SUBDIR" "DEPS" ${ARGN})
  if(NOT ARG_SUBDIR)
    set(ARG_SUBDIR qt)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/${ARG_SUBDIR}/*.cpp ${dir}/${ARG_SUBDIR}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  set(has_cpp FALSE)
  foreach(f ${srcs})
    if(f MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Widgets)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Qt6::Widgets)
  endif()
endfunction()

# The fonts the tests see: the DejaVu files of fonts-dejavu-core and the
# Noto files of fonts-noto-mono (the font packages scripts/install-deps.sh
# installs) and the rules Debian's fontconfig applies by default, nothing
# else of the machine's. fonts-noto-mono brings a second fixed-pitch family
# (Noto Mono), so that a font dialog has more than one to land on, and Noto
# Sans Mono, a monospaced family fontconfig leaves unmarked and yet prefers
# for "monospace": a missing report font lands there, as on many desktops. Text drawn or
# measured by a window test then looks the same on a desktop with a hundred
# fonts as on a bare build machine; the program itself keeps the system's
# fonts. The files are linked into a folder of their own because other
# packages (fonts-dejavu-extra) put more faces into the same system folder.
function(trevona_test_fonts)
  set(dir ${PROJECT_BINARY_DIR}/test-fonts)
  file(REMOVE_RECURSE ${dir}/files ${dir}/cache)
  file(MAKE_DIRECTORY ${dir}/files)
  set(system /usr/share/fonts/truetype/dejavu)
  foreach(face DejaVuSans DejaVuSans-Bold DejaVuSansMono DejaVuSansMono-Bold DejaVuSerif DejaVuSerif-Bold)
    if(EXISTS ${system}/${face}.ttf)
      file(CREATE_LINK ${system}/${face}.ttf ${dir}/files/${face}.ttf SYMBOLIC)
    else()
      message(WARNING "${system}/${face}.ttf is missing (fonts-dejavu-core): window tests that look at text may fail")
    endif()
  endforeach()
  set(noto /usr/share/fonts/truetype/noto)
  foreach(face NotoMono-Regular NotoSansMono-Regular NotoSansMono-Bold)
    if(EXISTS ${noto}/${face}.ttf)
      file(CREATE_LINK ${noto}/${face}.ttf ${dir}/files/${face}.ttf SYMBOLIC)
    else()
      message(WARNING "${noto}/${face}.ttf is missing (fonts-noto-mono): the font dialog tests will fail")
    endif()
  endforeach()
  set(rules "")
  foreach(rule 10-hinting-slight 10-scale-bitmap-fonts 10-yes-antialias 11-lcdfilter-default 20-unhint-small-vera
               30-metric-aliases 40-nonlatin 45-generic 45-latin 48-spacing 49-sansserif 60-generic 60-latin
               65-fonts-persian 65-nonlatin 69-unifont 70-no-bitmaps 80-delicious 90-synthetic)
    string(APPEND rules "  <include ignore_missing=\"yes\">/usr/share/fontconfig/conf.avail/${rule}.conf</include>\n")
  endforeach()
  foreach(rule 20-unhint-small-dejavu-sans 20-unhint-small-dejavu-sans-mono 20-unhint-small-dejavu-serif
               57-dejavu-sans 57-dejavu-sans-mono 57-dejavu-serif)
    string(APPEND rules "  <include ignore_missing=\"yes\">/etc/fonts/conf.avail/${rule}.conf</include>\n")
  endforeach()
  # A cache of its own, made here when fc-cache is there (else by the first
  # test that starts): every test process scanning the faces again would
  # cost it most of half a second.
  file(WRITE ${dir}/fonts.conf "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<!-- Made by CMake (cmake/Trevona.cmake) for the tests only. -->
<fontconfig>
  <dir>${dir}/files</dir>
  <cachedir>${dir}/cache</cachedir>
${rules}</fontconfig>
")
  find_program(TREVONA_FC_CACHE fc-cache)
  if(TREVONA_FC_CACHE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${dir}/fonts.conf ${TREVONA_FC_CACHE} -f
                    OUTPUT_QUIET ERROR_QUIET)
  endif()
  set(TREVONA_TEST_FONTCONFIG ${dir}/fonts.conf PARENT_SCOPE)
endfunction()

# One test executable per tests/<folder>; files ending in _test.cpp.
# LABELS: engine (no display), window (offscreen Qt), gl (draws with OpenGL,
# each case on an X server of its own: tests/support/run-on-xvfb.sh).
function(trevona_test name)
  # EACH_CASE: an engine executable whose cases are few and long gets one
  # ctest test per case, like window and drawing tests.
  cmake_parse_arguments(ARG "EACH_CASE" "KIND" "SOURCES;DEPS" ${ARGN})
  # PrinterMistakes.cpp: a misused recording printer fails the test that misused it.
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/PrinterMistakes.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # A test executable is started once for every window and drawing case.
  # Built with the sanitizers it holds millions of pointers in its data
  # (their records of every global and every check): as a position
  # independent executable the loader relocated each of them at every start,
  # a third of a second a process. Linked at a fixed address they need none.
  # The objects stay position independent, as Qt asks.
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  # The shared test helpers are included as "support/<name>.h".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TREVONA_TEST_DATA="${PROJECT_BINARY_DIR}/data/default"
    TREVONA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT ARG_KIND)
    set(ARG_KIND engine)
  endif()
  set(env "UBSAN_OPTIONS=print_stacktrace=1")
  if(ARG_KIND STREQUAL "engine")
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1")
  else()
    # Qt and Mesa keep process-lifetime allocations that LeakSanitizer reports.
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  if(ARG_KIND STREQUAL "window")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(NOT ARG_KIND STREQUAL "engine")
    list(APPEND env "FONTCONFIG_FILE=${TREVONA_TEST_FONTCONFIG}")
    # No test reaches a print system of the machine's: a server named as a
    # socket that is not there is no print system, and the prints go to
    # PDF files.
    list(APPEND env "CUPS_SERVER=${PROJECT_BINARY_DIR}/no-print-system")
    # The system's paper, on which PDF files are laid out, is the C locale's
    # (A4) whatever the machine's locale: a test that needs another makes a
    # locale of its own (support/LetterPaper.h).
    list(APPEND env "LC_ALL=" "LC_PAPER=C")
  endif()
  if(ARG_KIND STREQUAL "gl")
    list(APPEND env "LIBGL_ALWAYS_SOFTWARE=1")
  endif()
  # Every window and drawing case is a ctest test of its own, so that ctest
  # -j spreads the cases of one executable and a time limit holds for one
  # case. The cases are listed when the executable is linked; the list runs
  # with the same environment as the cases but never needs a display. Cases
  # that draw run on an X server of their own (tests/support/run-on-xvfb.sh).
  set(launcher env ${env})
  if(ARG_KIND STREQUAL "gl")
    list(APPEND launcher ${PROJECT_SOURCE_DIR}/tests/support/run-on-xvfb.sh)
  endif()
  if(ARG_KIND STREQUAL "engine" AND NOT ARG_EACH_CASE)
    # Engine cases are many and short: one ctest test per suite spreads them
    # as well and spares a process start per case (cmake/TrevonaSuites.cmake).
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    # The suites that run for many seconds (TREVONA_LONG_SUITES) start first.
    string(REPLACE ";" "," long_suites "${TREVONA_LONG_SUITES}")
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D "EXE=$<TARGET_FILE:${name}>" -D "PREFIX=${name}." -D "OUT=${list_file}"
              -D "LAUNCHER=${launcher}" -D "LABEL=${ARG_KIND}" -D "TIMEOUT=300"
              -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}" -D "LONG_SUITES=${long_suites}"
              -P ${PROJECT_SOURCE_DIR}/cmake/TrevonaSuites.cmake
      BYPRODUCTS ${list_file} VERBATIM)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake
      "if(EXISTS [==[${list_file}]==])\n  include([==[${list_file}]==])\n"
      "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  else()
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
    # A drawing case renders in software and waits for its frames: on a
    # machine with every core busy it can take minutes, so it has more time.
    set(timeout 300)
    # ctest -j starts the tests of highest COST first (until a run has
    # left its own timings in Testing/Temporary/CTestCostData.txt). The
    # drawing cases take the longest and are registered last: left in
    # their order they would start at the end, one long case after
    # another, while the other cores stand idle.
    set(cost 20)
    if(ARG_KIND STREQUAL "gl")
      set(timeout 600)
      set(cost 100)
    endif()
    gtest_discover_tests(${name}
      TEST_PREFIX "${name}."
      DISCOVERY_TIMEOUT 120
      PROPERTIES LABELS ${ARG_KIND} TIMEOUT ${timeout} COST ${cost})
  endif()
  if(TARGET trevona_default_data)
    add_dependencies(${name} trevona_default_data)
  endif()
endfunction()
