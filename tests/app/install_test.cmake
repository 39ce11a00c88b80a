# cmake --install into a temporary DESTDIR: the binary, its assets, the desktop entry and the
# icon land where a desktop looks, and the installed binary finds its own assets and runs.
# Run by ctest with -DBUILD_DIR=... -DWORK_DIR=...
file(REMOVE_RECURSE "${WORK_DIR}")
set(ENV{DESTDIR} "${WORK_DIR}/root")
set(prefix "/opt/veltrane-test")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
set(root "${WORK_DIR}/root${prefix}")
foreach(file bin/veltrane share/veltrane/assets/scenes/AllGamesMainScene.json
             share/veltrane/assets/icon/veltrane.svg share/applications/veltrane.desktop
             share/icons/hicolor/scalable/apps/veltrane.svg)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ "${root}/share/applications/veltrane.desktop" entry)
foreach(line "Exec=veltrane" "Icon=veltrane" "Type=Application" "Categories=Game;")
  string(FIND "${entry}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
# The default asset folder --help shows is the installed one, not the checkout's.
execute_process(COMMAND "${root}/bin/veltrane" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
string(FIND "${help}" "${root}/share/veltrane/assets" at)
if(NOT result EQUAL 0 OR at LESS 0)
  message(FATAL_ERROR "the installed binary does not use its installed assets:\n${help}")
endif()
execute_process(COMMAND "${root}/bin/veltrane" --headless --frames 3 --data-dir "${WORK_DIR}/data"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed binary failed (${result}): ${errors}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
