/*
 * Hands the process arguments to YubinMain and returns its exit status.
 */
#include "run/yubin_main.h"

int main(int argc, char** argv) { return yubin::YubinMain(argc, argv); }
