# Copies the authored data over the game folder (nothing to do while content/ is empty).
if(EXISTS "${SRC}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
