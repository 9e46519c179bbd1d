#include "run/scan.h"

int main(int argc, char** argv) { return yubin::YubinMain(argc, argv); }
