# Writes a source file that carries the program at PROGRAM as the launcher's embedded bytes. It is
# written anew whenever the program changes, so the launcher is rebuilt with it.
file(WRITE "${OUTPUT}" "// Generated: the program the launcher runs.\n"
  "__asm__(\".section .rodata\\n.balign 16\\n.global zembrola_embedded_start\\nzembrola_embedded_start:\\n\"\n"
  "        \".incbin \\\"${PROGRAM}\\\"\\n.global zembrola_embedded_end\\nzembrola_embedded_end:\\n.previous\");\n")
