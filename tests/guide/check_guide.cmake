# Fails unless GUIDE holds each of the NAMES programs of PROGRAMS word for word, and
# shows its picture.
file(READ ${GUIDE} guide)
foreach(name ${NAMES})
  file(READ ${PROGRAMS}/${name}.cpp program)
  string(FIND "${guide}" "```cpp\n${program}```" found)
  if(found EQUAL -1)
    message(SEND_ERROR "docs/guide.md does not show docs/guide/${name}.cpp as it is")
  endif()
  string(FIND "${guide}" "(guide/${name}.png)" shown)
  if(shown EQUAL -1)
    message(SEND_ERROR "docs/guide.md does not show docs/guide/${name}.png")
  endif()
endforeach()
