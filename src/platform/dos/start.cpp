// The start of the .COM program. DOS has loaded the image at offset 0x100 of a segment that
// CS, DS, ES and SS all name, the program prefix below it. The start checks that the
// segment is whole (a .COM gets the largest free block, which may be smaller), zeroes the
// data that the image leaves out, puts the stack at the top of the segment, runs the
// constructors of the program's static data and calls main. Its status ends the process.
#include <cstdint>

extern "C" {
using Constructor = void (*)();
// The linker's names (src/platform/dos/yubin.ld).
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern Constructor __init_array_start[];
extern Constructor __init_array_end[];
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

void DosConstructStatics() {
  for (Constructor* c = __init_array_start; c != __init_array_end; ++c) (*c)();
}

// The compiled code is the 386's: on an 8086 the top four bits of FLAGS cannot be cleared,
// on a 286 in real mode they cannot be set, and either ends the process at once with a line
// that says so and status 255, before any 32-bit instruction. Then the registers' upper
// halves are cleared, since the compiled code addresses memory through ESP, ESI and EDI.
// The word at offset 2 of the prefix is the first segment past the program's memory. Short
// of a whole segment, the run ends as where memory runs out elsewhere: runtime error 203.
[[gnu::naked, gnu::section(".text.dos_entry")]] void DosEntry() {
  asm volatile(
      "cld\n\t"
      "pushfw\n\t"
      "popw %%cx\n\t"
      "movw %%cx, %%ax\n\t"
      "andw $0x0fff, %%ax\n\t"
      "pushw %%ax\n\t"
      "popfw\n\t"
      "pushfw\n\t"
      "popw %%ax\n\t"
      "andw $0xf000, %%ax\n\t"
      "cmpw $0xf000, %%ax\n\t"
      "je 4f\n\t"
      "movw %%cx, %%ax\n\t"
      "orw $0xf000, %%ax\n\t"
      "pushw %%ax\n\t"
      "popfw\n\t"
      "pushfw\n\t"
      "popw %%ax\n\t"
      "pushw %%cx\n\t"
      "popfw\n\t"
      "testw $0xf000, %%ax\n\t"
      "jz 4f\n\t"
      "movw %%cs, %%bx\n\t"
      "movw 2, %%dx\n\t"
      "subw %%bx, %%dx\n\t"
      "cmpw $0x1000, %%dx\n\t"
      "jb 1f\n\t"
      "movl $0xfffc, %%esp\n\t"
      "xorl %%ebp, %%ebp\n\t"
      "movl $__bss_start, %%edi\n\t"
      "movl $__bss_end, %%ecx\n\t"
      "subl %%edi, %%ecx\n\t"
      "xorl %%eax, %%eax\n\t"
      "rep stosb\n\t"
      "calll DosConstructStatics\n\t"
      "pushl $0\n\t"
      "pushl $0\n\t"
      "calll main\n\t"
      "movb $0x4c, %%ah\n\t"
      "int $0x21\n"
      "1:\n\t"
      "movw $0x4000, %%ax\n\t"
      "movw $1, %%bx\n\t"
      "movw $2f - 3f, %%cx\n\t"
      "movw $3f, %%dx\n\t"
      "int $0x21\n\t"
      "movw $0x4ccb, %%ax\n\t"
      "int $0x21\n"
      "3: .ascii \"Runtime error 203 at DosEntry\\r\\n\"\n"
      "2:\n"
      "4:\n\t"
      "movw $0x4000, %%ax\n\t"
      "movw $1, %%bx\n\t"
      "movw $6f - 5f, %%cx\n\t"
      "movw $5f, %%dx\n\t"
      "int $0x21\n\t"
      "movw $0x4cff, %%ax\n\t"
      "int $0x21\n"
      "5: .ascii \"This program needs a 386 or later.\\r\\n\"\n"
      "6:"
      :
      :
      : "memory");
}
}
