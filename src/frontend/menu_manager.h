// MenuManager: the menu controller of the menu scene, published in `mee`. It owns the page
// state machine (main, settings, track, vehicle, loading, customise), redraws the page at the
// peak of a screen fade, shows the purchase prompt, loads the race scene, and keeps the
// process-wide values a race reads (the vehicle, the level, its reward) and writes back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "frontend/menu_records.h"

namespace dm {

class MenuManager : public Component {
 public:
  enum class State { Main = 0, Settings = 1, TrackSelect = 2, VehicleSelect = 3, Loading = 4, Customize = 5 };

  // ---- process-wide: they outlive the menu scene ----
  static inline Ref<MenuManager> mee;
  static inline int vehicleIndex = 0;          // showroom index of the chosen vehicle
  static inline int CurrentLevel = 1;          // 1-based level being raced
  static inline int CurrentLevelReward = 1;    // coins for winning it (the level's price)
  static inline bool ComingForUpgrade = false;  // set by a race: open on the vehicle page
  // The level a race recorded for a retry (the level set-up's RetryLevelNum), handed in by
  // the scene so the front end needs no link to the race.
  static inline int (*retryLevel)() = nullptr;

  // ---- the frame ----
  State state = State::Main;
  std::vector<MenuVehicle> menuVehicles;
  std::vector<MenuTrack> menuTracks;
  Ref<GameObject> mainPanel, vehicleSelectPanel, trackSelectPanel, customizePanel;
  Ref<GameObject> vehicleStats;
  Ref<GameObject> settingsPanel, promptPanel, loadingPanel;
  Ref<GameObject> particle;
  Ref<Text> playerCurrency, LS_Currency, Settings_Currency;
  Ref<Text> menuState;
  Ref<Image> loadingBar;
  Ref<Text> promptTitle, promptText;
  Ref<Button> accept, cancel;
  Ref<Text> itemPrice;
  Ref<Image> locked;
  Ref<Image> cart;
  Ref<Button> nextArrow, prevArrow;
  std::shared_ptr<AsyncOperation> async;
  State previousState = State::Main;
  Ref<Image> screenFade;
  float fadeSpeed = 0.5f;  // alpha per second of every fade
  bool fadeOnStart = true;
  Ref<GameObject> QuickLock;
  Ref<GameObject> MainMenuCamera, SecondCamera;
  bool QuickRace = false;
  MenuLinks links;
  // Where MainMenuCamera stands when the scene starts; the main page returns it there.
  Vector3 mainCameraHome{0};

  // ---- track page ----
  Ref<Image> trackImage;
  Ref<Text> trackName, raceType, lapCount, aiCount, Levelrewardtxt, bestTime, trackLength;
  Ref<Text> aiDifficultyText;  // the shown track's opponent difficulty
  Ref<Button> buyTrackButton;
  Ref<Text> trackPrice;     // what a locked track costs, on its buy button
  Ref<Button> playButton;   // pressable only for a track that can be raced
  int maxOpponents = 5;
  int raceTypes = 7;
  int trackIndex = 0;
  int raceTypeIndex = 1;
  int aiDiffIndex = 1;

  // ---- vehicle page ----
  Ref<Text> vehicleName;
  Ref<Button> buyVehicleButton, customizeButton;
  Ref<Image> speed, accel, handling, braking;
  bool autoRotateVehicles = true;
  bool rotateVehicleByDrag = true;
  float rotateSpeed = 5;  // degrees per second
  int prevVehicleIndex = 0;
  bool raycastTarget = false;
  bool _autoRotate = true;
  float rotateDir = 1;
  std::vector<std::string> DummyVehicleNames;
  Ref<Text> DummyVehicleNameText;
  int PresentVehicleIndex = 0;
  std::vector<Ref<GameObject>> Specs;
  bool ObjClik = true;

  // ---- customisation page ----
  Ref<Button> apply, buy;
  Ref<GameObject> colorsPanel;
  int incartCr = 0;
  int bodyColPrice = 0, rimPrice = 0, upgradePrice = 0;
  int selectedColorID = -1, selectedRimID = -1, selectedUpgradeID = -1;
  TexturePtr lastColTex, lastRimTex;
  std::vector<VisualUpgrade> bodyColors;        // ID 0: the factory paint, free
  std::vector<VisualUpgrade> rimColors;         // ID 0: the factory rims, free
  std::vector<PerformanceUpgrade> performance;  // ID 0: stock, free

  // ---- settings page ----
  Ref<InputField> playerName;
  Ref<Slider> masterVolume;
  Ref<Dropdown> graphicLevel;
  Ref<Toggle> mobileTouchSteer, mobileTiltSteer, mobileAutoAcceleration, mobileSteeringWheel;
  bool applyExpensiveGraphicChanges = false;
  std::string privacyPolicyUrl = "https://dustmark.example/privacy";

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- frame operations ----
  void UpdateUI();
  void VehicleSelect();
  void Settings();
  void Customize();
  void home();
  void backmenu();
  void Back();
  void CreatePromptPanel(const std::string& title, const std::string& body);
  void ClosePromptPanel();
  void AcceptPrompt();
  void ButtonSFX();
  void MoreGames();
  void Achievments();
  void LeaderBoard();
  void ShowRewarded();
  void GiveReward();
  static void UpdateCoins(int amount);
  void SecondCameraActive();
  void EnableMainMenuCamera();
  void CheckForUnlockedVehiclesAndTracks();
  Routine ScreenFadeOut(float speed);
  Routine ScreenFadeInOut(float speed, std::string operation);
  Routine LoadScene();

  // ---- track page and launch ----
  void TrackSelect();
  void NextArrow();
  void PreviousArrow();
  void AdjustRaceType(int step);
  void AdjustLaps(int step);
  void AdjustAiCount(int step);
  void AdjustAiDifficulty(int step);
  void Play();
  void quickrace();
  void ChooseVehicle();

  // ---- vehicle page ----
  void UpdateCar(int index);
  void CycleVehicles();
  void CycleVehicles_PreviousArrow();
  void ShowPresentVehicle();
  void HidePreviousVehicle();
  void resetClick();
  void Buy();
  void RotateVehicle();
  void LerpStats();

  // ---- customisation page ----
  void RevertCustomizationChanges();
  void SelectBodyColor(int id);
  void SelectRims(int id);
  void SelectUpgrade(int id);
  // Keeps a cart that costs nothing (the choices the truck already owns).
  void ApplyCustomization();

  // ---- settings page ----
  void SetMasterVolFromSlider();
  void SetPlayerNameFromInputField();
  void GetGrahicLevelFromDropdown();
  void SetGraphicsQuality(int level);
  void ToggleTouchControl(bool ignored = true);
  void ToggleTiltControl(bool ignored = true);
  void ToggleSteeringControl(bool ignored = true);
  void ToggleAutoAccel();
  void privacyPolicy();

  // ---- for the scene and tests ----
  MenuVehicle* CurrentVehicle();
  MenuTrack* CurrentTrack();
  // The bar values the shown vehicle glides to: its own, plus the previewed or fitted kit.
  void StatTargets(float out[4]);
  static const char* StateName(State s);

 private:
  void StartFade(const std::string& operation);
  void RestoreMainView();
  void ShowOnly(State page);
  void TrackPagePart();
  void VehiclePagePart();
  void CustomizePagePart();
  void WriteRacePreferences(bool quick);
  void ArrowStep(bool next);
  void WirePrompt(bool confirm);
  void ReadSettings();
  void AttachSettingsHandlers();
  void SetSteering(std::string_view mode);
  void CommitCart();
  void RefreshItemPrices();
  bool TrackAdmitted(int index) const;
  int ClampedVehicleIndex(int index) const;
};

}  // namespace dm
