// LoadingPage: the loading page's hint, drawn afresh each time the page is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace dm {

class LoadingPage : public Component {
 public:
  Ref<Text> Hint_txt;
  std::vector<std::string> HelpText;  // at least one hint; the scene supplies them

  void OnEnable() override;
};

}  // namespace dm
