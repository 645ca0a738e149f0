// The fake kernel of the transport tests, built into this program too.
#include "drive/FakeKernel.cpp"
