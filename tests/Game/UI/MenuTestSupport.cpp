/*
 * Copies the back buffer into mPixels, resized on each capture to the window's drawable size.
 */
#include "MenuTestSupport.h"

#include <GL/glew.h>

namespace KROTest
{

void MenuEngine::Capture()
{
    KRO::GetInstance<KRO::Window>()->GetDrawableSize(mCaptureWidth, mCaptureHeight);
    // Four bytes per pixel, so 1920 x 1080 takes 8294400 bytes.
    mPixels.assign(static_cast<size_t>(mCaptureWidth) * mCaptureHeight * 4, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mCaptureWidth, mCaptureHeight, GL_RGBA, GL_UNSIGNED_BYTE, mPixels.data());
}

} // namespace KROTest
