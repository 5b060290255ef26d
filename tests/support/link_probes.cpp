// Probes put between the program and a few of its own calls at the link: the linker
// hands every call of one of these functions from another file to its probe here
// (--wrap, CMakeLists.txt beside this file), which reaches the program's own function
// under its real name. The shipped programs are linked without them, and hold no trace
// of the tests.
#include "platform/dos/dos_host.h"
#include "support/fake_dos_view.h"
#include "support/graphics_probe.h"

// The names are the functions' C++ link names, as the linker knows them.
void RealPutImage(int x, int y, const ImageBuffer& image,
                  PutOp op) asm("__real__Z8PutImageiiRKSt6vectorIhSaIhEE5PutOp");
void RealPutPixel(int x, int y, int colour) asm("__real__Z8PutPixeliii");
int RealRegisterBGIdriver(LinkedImage image) asm("__real__Z17RegisterBGIdriver11LinkedImage");
int RealRegisterBGIfont(LinkedImage image) asm("__real__Z15RegisterBGIfont11LinkedImage");
DosView& RealHostDosView() asm("__real__Z11HostDosViewv");

void CountedPutImage(int x, int y, const ImageBuffer& image,
                     PutOp op) asm("__wrap__Z8PutImageiiRKSt6vectorIhSaIhEE5PutOp");
void CountedPutPixel(int x, int y, int colour) asm("__wrap__Z8PutPixeliii");
int FailableRegisterBGIdriver(LinkedImage image) asm("__wrap__Z17RegisterBGIdriver11LinkedImage");
int FailableRegisterBGIfont(LinkedImage image) asm("__wrap__Z15RegisterBGIfont11LinkedImage");
DosView& ViewInForce() asm("__wrap__Z11HostDosViewv");

void CountedPutImage(int x, int y, const ImageBuffer& image, PutOp op) {
  ++DrawCounts().PutImages;
  RealPutImage(x, y, image, op);
}

void CountedPutPixel(int x, int y, int colour) {
  ++DrawCounts().PutPixels;
  RealPutPixel(x, y, colour);
}

int FailableRegisterBGIdriver(LinkedImage image) {
  return RegistrationFails(image) ? grInvalidDriver : RealRegisterBGIdriver(image);
}

int FailableRegisterBGIfont(LinkedImage image) {
  return RegistrationFails(image) ? grInvalidFont : RealRegisterBGIfont(image);
}

namespace {

DosView* testView = nullptr;

}  // namespace

DosView& ViewInForce() {
  return testView ? *testView : RealHostDosView();
}

ScopedDosView::ScopedDosView(DosView& view) : previous_(testView) {
  testView = &view;
}

ScopedDosView::~ScopedDosView() {
  testView = previous_;
}
