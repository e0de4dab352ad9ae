#include "BackBufferStamp.hpp"

#include <SFML/OpenGL.hpp>

#include <array>
#include <cstddef>

namespace qm {

namespace {

// One byte of the frame number in each pixel's alpha.
constexpr int StampPixels = 4;
constexpr int BitsPerByte = 8;
constexpr int ByteMask = 0xFF;

} // namespace

BackBufferStamp::BackBufferStamp(sf::RenderWindow& stampedWindow) : window(stampedWindow), usable(false) {
    if (window.setActive(true)) {
        GLint alphaBits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        usable = alphaBits >= BitsPerByte;
    }
}

// Only the alpha is written, so the pixels keep their colours; rows count from the bottom in OpenGL. The scissor is
// left as it was found: SFML 3 keeps its own record of whether it is on and would otherwise draw unclipped.
void BackBufferStamp::mark(std::uint32_t frame) {
    if (!usable || !window.setActive(true)) {
        return;
    }
    const GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    std::array<GLint, 4> scissorBox{};
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox.data());
    const auto top = static_cast<GLint>(window.getSize().y) - 1;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    for (int pixel = 0; pixel < StampPixels; ++pixel) {
        const auto byte = static_cast<GLclampf>((frame >> (BitsPerByte * pixel)) & ByteMask);
        glScissor(pixel, top, 1, 1);
        glClearColor(0.0f, 0.0f, 0.0f, byte / static_cast<GLclampf>(ByteMask));
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissorWasOn) {
        glDisable(GL_SCISSOR_TEST);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

std::optional<std::uint32_t> BackBufferStamp::frameHeld() {
    if (!usable || !window.setActive(true)) {
        return std::nullopt;
    }
    std::array<GLubyte, 4 * StampPixels> pixels{};
    glReadPixels(0, static_cast<GLint>(window.getSize().y) - 1, StampPixels, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    std::uint32_t frame = 0;
    for (int pixel = 0; pixel < StampPixels; ++pixel) {
        frame |= static_cast<std::uint32_t>(pixels[static_cast<std::size_t>(4 * pixel + 3)]) << (BitsPerByte * pixel);
    }
    return frame;
}

} // namespace qm
