#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/flow_state.h"
#include "flow/services.h"
#include "screens/form_controls.h"
#include "speech/tovrik_engine.h"
#include "table/settlement.h"
#include "table/table_state.h"

// Start-up could not go on; the message says why. The program shows it and ends.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a phase block tells the chain after it has run.
enum class BlockResult {
    Continue,  // go on down the chain
    ToPump,    // skip the rest of the chain, run the speech pump
    EndTick,   // end the tick at once, without the pump
};

// The main form: every event of the window, and the game's procedures, which
// are defined in the folders of their subsystems.
class Blackjack {
public:
    explicit Blackjack(Services& services);
    virtual ~Blackjack() = default;
    Blackjack(const Blackjack&) = delete;
    Blackjack& operator=(const Blackjack&) = delete;

    // ---- Events of the window (flow) ----
    // False when another copy of the program is running and this one must end.
    bool Form_Initialize(bool previousInstance);
    // Throws StartupError when the voice or the folder is missing.
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int keyCode, int shift);
    void Engine_Timer();
    void imgKey_Click(int Index);
    void imgOption_Click(int Index);
    void imgSplash_Click();
    void lblBet_Click(int Index);
    void lblMenu_Click();
    void lblOptMenu_Click(int Index);
    void lstMenu_Click();
    void lstMenu_KeyDown(int keyCode, int shift);
    void lstMenu2_Click();
    void picbox_Click();

    // ---- Game flow ----
    void newgame();
    void quitgame(int shift);
    // What writing the saved files left undone: the sentences that tell the
    // player, and whether the saved game and the preferences are as asked.
    struct SaveOutcome {
        std::string notice;
        // What failed, with the files' paths: shown and logged, never said.
        std::string detail;
        bool filesKept = true;
        bool gameKept = true;  // the saved game alone
        // What leaving now would leave undone, in words after "leave":
        // "without saving", "without saving the preferences", "without
        // emptying the saved game", "without saving the voice settings"...
        std::string unsaved = "without saving";
    };
    // The window is being closed (the desktop's close, Alt+F4): keeps the game
    // as F12 would, silently, and lets the window go. When the game cannot be
    // kept, the player hears and sees why and stays at the table (false); a
    // second close right after leaves without saving.
    bool Form_QueryUnload();
    // The program is ending other than by the player's own leave (a request
    // to end, the desktop logging out, the display gone), or after it: hands
    // the writer what the player chose (the game as it stands when they did
    // not choose; nothing once their choice is written, or when they chose to
    // leave unsaved), silently, waits up to `waitMs` for everything to be on
    // the disk, and returns what could not be kept. A writer that does not
    // answer in that time is given up: no later wait waits for it again until
    // something is handed to it, which is then waited for together with what
    // it is still doing.
    SaveOutcome Form_Unload(int waitMs);
    // Ends the program at once: nothing more of the current tick runs.
    void End();
    // A fault for whoever helps the player: on standard error at once, and
    // into pontivar.log beside the game, so that the game's thread never
    // waits on a disk that may not answer. One just like the last is left
    // out, unless `again`: the end's own line is handed over even when a save
    // request's said the same, so that it has its moment on the disk.
    void logFault(const std::string& what, const std::string& message, bool again = false);
    bool ended() const { return ended_; }
    void readPreferences();
    void getresume();
    void writeResourceFiles();

    // How long what is about to be said waits, at most, for the game last
    // kept to be in place.
    static constexpr int kPlacementWaitMs = 2000;

    // ---- Speech and sound ----
    void sayit(const std::string& say);
    void sayit2(const std::string& say);
    void changevoice(int backwards);
    void changespeed();
    void playit();
    void playit2(std::string q);

    // ---- Card table and rules ----
    void newround();
    void shuffle();
    void deal();
    int nextplayer();
    void highlighthand();
    void showscore();
    void showoptions();
    void drawacard();
    void turnholecard();
    void resolve();
    void hint();
    void hilo();

    // ---- Screens ----
    void setscreen();
    void resizescreen(float xx, float yy);
    void openingscreen();
    void display();
    void clear();
    void reversecolors();
    void showhelp();
    void optionsmenu();
    void showMenu();
    void doMenu();
    void showinsurance();
    void animatedshuffle();
    void bettingScreen();
    void bettingKeyStrip();
    void playingTable();
    void optionsPage();
    void optionsKeyStrip(long rowHeight);

    // ---- State ----
    Services& svc;
    TovrikEngine engine;
    FlowState flow;
    TableState table;
    FormControls ctl;

    // The key taken in the current tick; both 0 when none was taken.
    int KeyCode = 0;
    int Shift = 0;

protected:
    // Phase blocks of the chain, in its order. Virtual so that a test can
    // watch the chain run them.
    virtual BlockResult titleScreenKeys();
    virtual BlockResult newGameDialogKeys();
    virtual BlockResult roundOverKeys();
    virtual BlockResult dealOneCard();
    virtual BlockResult insuranceCheck();
    virtual BlockResult firstHandTurn();
    virtual BlockResult bettingKeys();
    virtual BlockResult insuranceKeys();
    virtual BlockResult playerTurnKeys();
    virtual BlockResult dealerTurn();
    virtual BlockResult settleRound();
    virtual BlockResult optionsMenuKeys();

private:
    // Cards and hands.
    int takeNextCard();
    int nextCardPicture() const;
    int cardValue(int shoeIndex);
    std::string cardWords(int shoeIndex);
    std::string cardPicture(int shoeIndex) const;
    long long insuranceRoomTwice(int hand) const;
    long long spareChips(int hand) const;
    void nextHandStep();
    bool handIsLive(int hand) const;
    void dealerSoftConversion();
    void carryOutChoice(int hand);
    // Each choice returns the one that follows it, or -1 when the hand waits.
    int splitChoice(int h);
    int hitChoice(int h);
    void doubleChoice(int h);
    int standChoice(int h);
    void surrenderChoice(int h);

    // The saved game, the preferences and the voice settings as F12 writes
    // them; with a modifier (`shift` above 0) both files empty. With
    // `changedOnly`, preferences handed over before unchanged are left out.
    plat::KeepRequest savedFilesRequest(int shift, bool changedOnly);
    // What the writes so far left undone, in words for the player.
    SaveOutcome outcomeOf(const plat::KeptState& state, bool emptied) const;
    // Writes the saved files as F12 does and waits, holding the game, until
    // they are on the disk or have failed; the player is told when that
    // takes long, and when the disk does not answer at all.
    SaveOutcome writeSavedFiles(int shift);
    // The wait of writeSavedFiles: the look at the writer that ended it.
    plat::KeptState waitHoldingTheGame();
    // What is told of a wait for the writer, from the one look that ended
    // it: what the writes left once all was done; otherwise the game's
    // folder, or the settings' store when only it is still at work.
    SaveOutcome outcomeOfWait(const plat::KeptState& look, bool emptied) const;
    std::string lastFault_;
    // The player chooses to leave as `leaving`, and the files are written as
    // that asks; what the writes left is returned.
    SaveOutcome leaveAs(Leaving leaving);
    // Keeps the game as the unload handler would, silently and without
    // waiting, after every card taken from the shoe and once the round is
    // settled.
    void keepRound();
    // Holds what is about to be said until the game last kept is in place,
    // so that a kill never deals again a card already named; for
    // kPlacementWaitMs at most, after which the game speaks on without
    // waiting until the disk has caught up.
    void awaitPlacement();
    bool placementDue_ = false;
    bool placementStalled_ = false;
    // What the last keep could not write, so that it is logged only once.
    std::string keepFault_;
    // The preferences last handed over to be written, so that a keep writes
    // them only when they changed.
    std::string handedPreferences_;
    // Tells the player what `saved` could not keep and keeps them at the
    // table, offering to leave without saving by asking again (F12, or a
    // second close when `byClose`).
    void offerToLeaveUnsaved(const SaveOutcome& saved, bool byClose);
    void leaveUnsaved();
    // The player answered the offer by playing on: their leave is over.
    void goOnPlaying();

    void resetKeyPictures();
    void showSetupPanel();
    void placePoolLabel();
    void showHandResults(const RoundSettlement& round);
    void showContinueKey();
    // Cards on the table.
    float makeRoomForCard(int target, int picture);
    void showDrawnCard(int target, int picture, int position, float left);
    void showDealerUpCard();
    void showHoleCard(int position);
    void highlightDealtHand(int h);
    void showOpeningCard(int h, bool second, int position);
    void showChoices(int h, int last);
    void showFirstHalf(int h);
    void showNewGameDialog();
    // Start-up.
    plat::Voice& startVoice();
    void setGameDefaults();
    void restoreVoiceSettings(plat::Voice& voice);
    void showSplash();
    void loadControlArrays();
    void placeStartupControls();
    void hideSeatLabels();
    void showSecondHalf(int h);
    void placeSeatChipLabel(int seat);
    float widestText(const std::vector<std::string>& texts);
    // The second list holds a sub-menu of the pop-up menu, not an advice popup.
    bool lstMenu2HoldsSubMenu_ = false;
    void closeOptionsPage(const char* word);
    void returnToSeat();
    void optionsLabelClick(int Index);
    void showAdvicePopup(const std::vector<std::string>& lines, int heightInLines);
    void legendPicturesAndCaptions(int firstCaption, const char* const captions[3]);
    void showLegend(int firstLabel, int lastLabel);
    void highlightSeat(int drawMode);
    void centreTick(plat::Control& tick, const plat::Control& label);
    void writeResource(const std::string& type, const std::string& name,
                       const std::string& extension);
    void runTick();
    void globalKeys();
    void peekNextCard();
    void speechPump();
    BlockResult runPhaseChain();
    void helpClose();

    // Help pages.
    std::string helpText(int page) const;
    void restoreHelpKeys();
    struct HelpKeySnapshot {
        std::string picture;
        float left = 0, top = 0, width = 0, height = 0;
        bool visible = false;
    };
    HelpKeySnapshot helpKeysBefore_[2];

    bool tickRunning_ = false;
    bool ended_ = false;

    // Hint, count and dealer's rules.
    void layoutHandsForDealer();
    void showInsuranceForDealer();
    void showHoleCardWhereItLies();
    void dealerDrawsAndStands();
};
