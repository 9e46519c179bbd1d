/* A .COM image: DOS loads it at offset 0x100 of one segment, after the program prefix, and
   starts it at its first byte. Code, constants, data and the zeroed data follow each other;
   the stack grows down from the top of the segment. */
ENTRY(DosEntry)
SECTIONS
{
  . = 0x100;
  .text : { KEEP(*(.text.dos_entry)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  __image_end = .;
  .bss (NOLOAD) : { __bss_start = .; *(.bss .bss.* COMMON) __bss_end = .; }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
/* The stack the run needs below the top of the segment (see dos/start.cpp). */
ASSERT(__bss_end <= 0x10000 - 0x1000, "yubin.com: code, data and stack no longer fit one 64 KiB segment")
