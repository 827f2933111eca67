//+------------------------------------------------------------------+
//| Lifecycle.mq4: what a re-init keeps and a restart loses. Globals  |
//| live as long as the program; terminal global variables as long    |
//| as the terminal.                                                  |
//+------------------------------------------------------------------+
#property strict

input int InpStep = 1;

int g_inits = 0;

int OnInit()
  {
   g_inits += InpStep;
   double runs = GlobalVariableCheck("mql4run.runs") ? GlobalVariableGet("mql4run.runs") : 0;
   GlobalVariableSet("mql4run.runs", runs + 1);
   Print("init: globals ", g_inits, ", terminal ", (int)(runs + 1), ", reason ", UninitializeReason());
   return(INIT_SUCCEEDED);
  }

void OnDeinit(const int reason)
  {
   Print("deinit: reason ", reason);
  }
