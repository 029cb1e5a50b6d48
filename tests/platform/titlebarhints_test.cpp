#include "platform/titlebarhints.h"

#include <gtest/gtest.h>

using namespace zerv;

// What the window manager is asked for: both hints in force, a title with border and window menu,
// never a minimise or maximise button or function; close and resizing only where the window has them.
TEST(TitleBarHints, NeverMinimiseOrMaximise)
{
    using H = MotifHints;
    struct Case
    {
        bool close;
        bool resizable;
        quint32 functions;
        quint32 decorations;
    };
    const quint32 frame = H::DecorBorder | H::DecorTitle | H::DecorMenu;
    for (const Case &c :
         {Case{true, false, H::FunctionMove | H::FunctionClose, frame}, Case{false, false, H::FunctionMove, frame},
          Case{true, true, H::FunctionMove | H::FunctionClose | H::FunctionResize, frame | H::DecorResizeHandle}}) {
        SCOPED_TRACE(testing::Message() << "close " << c.close << " resizable " << c.resizable);
        const MotifHints hints = titleBarHints(c.close, c.resizable);
        EXPECT_EQ(hints.flags, quint32(H::FunctionsFlag | H::DecorationsFlag));
        EXPECT_EQ(hints.functions, c.functions);
        EXPECT_EQ(hints.decorations, c.decorations);
        EXPECT_FALSE(hints.functions & (H::FunctionMinimise | H::FunctionMaximise));
        EXPECT_FALSE(hints.decorations & (H::DecorMinimise | H::DecorMaximise));
    }
}
