# pos_widl(IDL NAME [PARTS...]): the type library NAME.tlb, the header NAME_h.h and the GUIDs
# NAME_i.c of an IDL file, in the current binary folder; PARTS are files it #includes. One output per widl run: with several, widl
# ignores -o.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(POS_WIDL widl -m64 -I/usr/include/wine/wine/windows -L/usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
else()
  set(POS_WIDL widl -m32 -I/usr/include/wine/wine/windows -L/usr/lib/i386-linux-gnu/wine/i386-windows)
endif()

function(pos_widl idl name)
  set(gen ${CMAKE_CURRENT_BINARY_DIR})
  set(parts ${ARGN})
  add_custom_command(OUTPUT ${gen}/${name}.tlb COMMAND ${POS_WIDL} -t -o ${gen}/${name}.tlb ${idl} DEPENDS ${idl} ${parts})
  add_custom_command(OUTPUT ${gen}/${name}_h.h COMMAND ${POS_WIDL} -h -o ${gen}/${name}_h.h ${idl} DEPENDS ${idl} ${parts})
  add_custom_command(OUTPUT ${gen}/${name}_i.c COMMAND ${POS_WIDL} -u -o ${gen}/${name}_i.c ${idl} DEPENDS ${idl} ${parts})
endfunction()
