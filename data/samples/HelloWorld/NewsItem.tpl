{{PageHeader Title='News item %(Item)'}}
{{IfEqual Value='%(Item)' Value2='1'}}<p>The site is online.</p>{{Else}}<p>More pages are on their way.</p>{{EndIf}}
<p><a href="{{Link Template='Home'}}">Back to the start page</a></p>
{{PageFooter}}
