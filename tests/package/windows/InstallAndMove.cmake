# cmake --install into a staging prefix, then the tree moved to where the
# checks find it: everything installed must point into where it now lies.
include("${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
run_or_fail(ignored "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/staging")
file(RENAME "${WORK_DIR}/staging" "${prefix}")
