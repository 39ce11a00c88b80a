# Runs the game for one headless frame into FOLDER, so its sprite cache holds the hub's first
# frame for a first start. A run that fails leaves the folder empty and the build goes on: the
# game then rasterises those sprites itself.
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND "${GAME}" --headless --frames 1 --data-dir "${FOLDER}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE_RECURSE "${FOLDER}")
  message(WARNING "The hub's first frame was not rasterised for a first start (${result}):\n${errors}")
endif()
