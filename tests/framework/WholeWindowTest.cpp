// One window with every kind of control the game window uses, driven as a
// player would, then destroyed (under AddressSanitizer in the test build).

#include <gtest/gtest.h>

#include <QWidget>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/MenuBar.h"
#include "framework/MessageDialog.h"
#include "framework/PagePanel.h"
#include "framework/Slider.h"
#include "framework/TextField.h"
#include "framework/Window.h"
#include "support/WindowDriver.h"

TEST(WholeWindow, MenuFieldSliderPagesNestingAndADialog) {
  Application app;
  auto bar = std::make_unique<MenuBar>();
  MenuItem* file = bar->Append(std::make_unique<MenuItem>("FileMenu", "&File", "", true));
  file->Append(std::make_unique<MenuItem>("FileReset", "Reset", "Cmd+R"));
  app.SetMenuBar(std::move(bar));

  auto w = std::make_unique<Window>();
  w->SetTitle("Whole");
  w->SetSize(463, 336);
  // A close box made before the frame it is then moved into, and a page
  // panel made after the frame and moved into it: nesting both ways.
  auto* closeBox = w->Add<Canvas>();
  auto* frame = w->Add<Canvas>();
  auto* pages = w->Add<PagePanel>();
  auto* name = w->Add<TextField>();
  auto* volume = w->Add<Slider>();
  auto* first = w->Add<Canvas>();
  auto* second = w->Add<Canvas>();
  frame->SetBounds(60, 40, 342, 238);
  closeBox->SetBounds(63, 43, 16, 16);
  closeBox->SetParent(frame);
  pages->SetBounds(64, 43, 331, 232);
  pages->SetParent(frame);
  name->SetBounds(80, 80, 200, 22);
  volume->SetBounds(80, 120, 135, 23);
  volume->SetMinimum(1);
  volume->SetMaximum(100);
  volume->SetValue(50);
  volume->TabIndex = 2;
  name->TabIndex = 1;
  first->SetBounds(80, 160, 20, 20);
  second->SetBounds(80, 160, 20, 20);
  pages->AddToPage(*name, 0);
  pages->AddToPage(*volume, 0);
  pages->AddToPage(*first, 0);
  pages->AddToPage(*second, 1);

  bool resetAllowed = false;
  int resets = 0;
  int volumeChanges = 0;
  std::string asked;
  volume->ValueChanged.Bind([&] { ++volumeChanges; });
  w->EnableMenuItems.Bind([&] { w->MenuBar()->Find("FileReset")->SetEnabled(resetAllowed); });
  w->AddMenuHandler("FileReset", [&] {
    MessageDialog d;
    d.Message = "Reset the volume?";
    d.CancelButton.Visible = true;
    if (d.ShowModal() == &d.ActionButton) {
      volume->SetValue(volume->Minimum());
      ++resets;
    }
    return true;
  });
  MessageDialog::SetAnswererForTests([&](MessageDialog& d) {
    asked = d.Message;
    return &d.ActionButton;
  });

  WindowDriver drive(*w);
  ASSERT_TRUE(drive.ShowActive());
  EXPECT_EQ(closeBox->Left(), 63);  // nested controls keep window coordinates
  EXPECT_EQ(name->Top(), 80);

  drive.Click(*name, 5, 5);
  ASSERT_EQ(drive.Focused(), name);
  drive.Type("Ada");
  EXPECT_EQ(name->Text(), "Ada");

  drive.Key(Qt::Key_Tab);  // TabIndex: the field, then the slider
  ASSERT_EQ(drive.Focused(), volume);
  drive.Key(Qt::Key_Right);
  drive.Key(Qt::Key_Right);
  drive.Key(Qt::Key_PageUp);
  EXPECT_EQ(volume->Value(), 50 + 2 + volume->PageStep());
  EXPECT_EQ(volumeChanges, 3);

  EXPECT_TRUE(first->Widget()->isVisible());
  EXPECT_FALSE(second->Widget()->isVisible());
  pages->SetValue(1);
  EXPECT_FALSE(first->Widget()->isVisible());
  EXPECT_FALSE(name->Widget()->isVisible());
  EXPECT_TRUE(second->Widget()->isVisible());
  pages->SetValue(0);

  drive.Key(Qt::Key_R, Qt::ControlModifier);  // disabled: nothing happens
  EXPECT_EQ(resets, 0);
  EXPECT_TRUE(asked.empty());
  resetAllowed = true;
  drive.Key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(asked, "Reset the volume?");
  EXPECT_EQ(volume->Value(), 1);

  MessageDialog::SetAnswererForTests(nullptr);
  w.reset();
}
