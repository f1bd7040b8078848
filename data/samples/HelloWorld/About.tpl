{{PageHeader Title='About us'}}
<p>This site was published from the HelloWorld sample project.</p>
<p><a href="{{Link Template='Home'}}">Back to the start page</a></p>
{{PageFooter}}
